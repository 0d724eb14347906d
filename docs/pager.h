// The documentation pager (/H): seven pages, faded in and out.
#pragma once

void ShowDocumentation();
// Writes one page (1..7) invisibly: console lines in ConsoleAttr from row 5 on,
// the cursor moved down over the blank rows between paragraphs.
void WriteDocPage(int page);
