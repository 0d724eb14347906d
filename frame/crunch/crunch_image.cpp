// crunch_image PICTURE OUTPUT SYMBOL [HEADER]
// Reads a .screen picture (screen_picture.h), encodes it as a crunched screen
// and writes a C++ source that defines SYMBOL (the bytes) and SYMBOLLength.
// The build runs it; see crunch_encoder.h for how to add an image.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "frame/crunch/crunch_encoder.h"
#include "frame/crunch/image_tool.h"

int main(int argc, char** argv) {
  ImageToolJob job;
  if (int status = StartImageTool(argc, argv, "crunch_image PICTURE OUTPUT SYMBOL [HEADER]", true, job)) return status;
  const std::string& pictureName = job.inputName;
  const std::string& symbol = job.symbol;
  ScreenPicture picture;
  std::string error;
  if (!ParseScreenPicture(job.input, picture, error)) {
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
  if (!job.header.empty()) code << "\n#include \"" << job.header << "\"\n";
  code << "\nextern const std::uint8_t " << symbol << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    code << (i % 16 == 0 ? "\n    " : " ") << hex;
  }
  if (bytes.empty()) code << "0";
  code << "\n};\nextern const std::uint16_t " << symbol << "Length = " << bytes.size() << ";\n";

  return WriteGeneratedSource(job.outputName, code.str());
}
