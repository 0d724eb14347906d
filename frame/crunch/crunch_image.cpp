// crunch_image PICTURE OUTPUT SYMBOL [HEADER]
// Reads a .screen picture (screen_picture.h), encodes it as a crunched screen
// and writes a C++ source that defines SYMBOL (the bytes) and SYMBOLLength.
// The build runs it; see crunch_encoder.h for how to add an image.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "frame/crunch/crunch_encoder.h"
#include "frame/crunch/generated_source.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: crunch_image PICTURE OUTPUT SYMBOL [HEADER]\n";
    return 2;
  }
  const std::string pictureName = argv[1], outputName = argv[2], symbol = argv[3];
  std::ifstream in(pictureName, std::ios::binary);
  if (!in) {
    std::cerr << pictureName << ": cannot be read\n";
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  ScreenPicture picture;
  std::string error;
  if (!ParseScreenPicture(source.str(), picture, error)) {
    std::cerr << pictureName << ": " << error << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes = EncodeCrunchedScreen(picture);
  if (bytes.size() > 65535) {
    std::cerr << pictureName << ": the crunched image has " << bytes.size() << " bytes, more than 65535\n";
    return 1;
  }

  std::ostringstream code;
  code << "// Made at build time by crunch_image from " << pictureName << ".\n"
       << "// Edit the picture, not this file.\n"
       << "#include <cstdint>\n";
  if (argc == 5) code << "\n#include \"" << argv[4] << "\"\n";
  code << "\nextern const std::uint8_t " << symbol << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    code << (i % 16 == 0 ? "\n    " : " ") << hex;
  }
  if (bytes.empty()) code << "0";
  code << "\n};\nextern const std::uint16_t " << symbol << "Length = " << bytes.size() << ";\n";

  return WriteGeneratedSource(outputName, code.str());
}
