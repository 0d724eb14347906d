// The daily bulletin writer (/B): KALOR.ANS and KALOR.ASC for the board's callers.
#pragma once

void WriteBulletins();
