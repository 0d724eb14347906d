// What a program sets up before anything else opens a file: the three standard
// descriptors open, and file-size limits reported as errors instead of killing.
#pragma once

// Descriptors 0-2 that are closed (as some service managers start programs) are
// opened on /dev/null, so no file or pipe the program opens later takes one of
// their numbers: a closed standard input is then a keyboard that has ended.
// SIGXFSZ is ignored, so a write beyond a file-size limit fails with EFBIG and is
// reported as a disk write error instead of killing the process mid-write.
void PrepareProcess();
