#include "frame/crunch/crunch_encoder.h"

namespace {

constexpr std::uint8_t kNextRow = 0x18;
constexpr std::uint8_t kSpaces = 0x19;
constexpr std::uint8_t kRepeat = 0x1A;
constexpr std::uint8_t kBlink = 0x1B;
constexpr std::uint8_t kBackgroundBase = 0x10;
constexpr int kLongestRun = 256;

// The codes that turn the current attribute into the wanted one.
void ChangeAttribute(std::vector<std::uint8_t>& out, std::uint8_t& current, std::uint8_t wanted) {
  if ((current & 0x0F) != (wanted & 0x0F)) out.push_back(wanted & 0x0F);
  if ((current & 0x70) != (wanted & 0x70))
    out.push_back(static_cast<std::uint8_t>(kBackgroundBase + ((wanted >> 4) & 7)));
  if ((current & 0x80) != (wanted & 0x80)) out.push_back(kBlink);
  current = wanted;
}

// count (1..256) cells of one character in the current attribute, in the
// fewest bytes: characters below 0x20 are codes, so they only go in a run.
void PutRun(std::vector<std::uint8_t>& out, std::uint8_t ch, int count) {
  if (ch == 0x20 && count >= 2) {
    out.push_back(kSpaces);
    out.push_back(static_cast<std::uint8_t>(count - 1));
  } else if (ch < 0x20 || count > 3) {
    out.push_back(kRepeat);
    out.push_back(static_cast<std::uint8_t>(count - 1));
    out.push_back(ch);
  } else {
    out.insert(out.end(), static_cast<std::size_t>(count), ch);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeCrunchedScreen(const ScreenPicture& picture) {
  std::vector<std::uint8_t> out;
  std::uint8_t attr = 0;  // the decoder starts with black on black
  int pendingRows = 0;    // rows to step down before the next written cell
  for (int r = 0; r < ScreenPicture::Rows; ++r) {
    int written = 0;
    while (written < ScreenPicture::Columns && picture.written[r * ScreenPicture::Columns + written]) ++written;
    if (written > 0) {
      out.insert(out.end(), static_cast<std::size_t>(pendingRows), kNextRow);
      pendingRows = 0;
      int c = 0;
      while (c < written) {
        const int cell = r * ScreenPicture::Columns + c;
        const std::uint8_t ch = picture.cells[cell * 2];
        const std::uint8_t wanted = picture.cells[cell * 2 + 1];
        int run = 1;
        while (c + run < written && run < kLongestRun && picture.cells[(cell + run) * 2] == ch &&
               picture.cells[(cell + run) * 2 + 1] == wanted)
          ++run;
        ChangeAttribute(out, attr, wanted);
        PutRun(out, ch, run);
        c += run;
      }
    }
    ++pendingRows;
  }
  return out;
}
