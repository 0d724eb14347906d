// The greeting attached to the ANSI bulletin on 7 January, the author's
// birthday: an ANSI picture (a cake with seven candles under "HAPPY BIRTHDAY"
// and two lines of wishes) that opens with a black clear screen and closes with
// the colours reset, the cursor at column 1 and the caller's pause (0x01).
#pragma once
#include <string_view>

inline constexpr int AuthorBirthdayPieceCount = 67;
inline constexpr int AuthorBirthdayScreenSize = 4191;
// The bulletin writes the first four pieces (255 bytes), a line end, then the rest.
inline constexpr int AuthorBirthdayHeadPieces = 4;

extern const std::string_view AuthorBirthdayScreen[AuthorBirthdayPieceCount];
