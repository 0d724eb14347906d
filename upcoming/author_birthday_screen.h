// The greeting attached to the ANSI bulletin on 7 January, the author's
// birthday: an ANSI picture (a cake with seven candles under "HAPPY BIRTHDAY"
// and two lines of wishes) that opens with a black clear screen and closes with
// the colours reset, the cursor at column 1 and the DOS boards' pause (0x01),
// which the bulletin replaces with the configured board's. The picture is kept
// readable in upcoming/images/author_birthday.ans.txt; the build turns it into
// these bytes.
#pragma once
#include <string_view>

extern const std::string_view AuthorBirthdayScreen;

// The pause code the greeting ends with, where the board's own goes.
inline constexpr char AuthorBirthdayPause = '\x01';
