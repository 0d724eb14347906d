// The documentation pager (/H): seven pages, faded in and out.
#pragma once

void ShowDocumentation();
