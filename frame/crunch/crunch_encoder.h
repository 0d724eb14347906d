// The encoder of crunched screens: turns a ScreenPicture (screen_picture.h) into
// the run-length colour codes that DecodeCrunchedScreen (frame/crunched_screen.h)
// paints, so that decoding into a screen gives exactly the picture's written
// cells and leaves its untouched cells alone.
//
// Adding an image to a program:
//   1. Draw it as a .screen picture (see screen_picture.h), e.g. frame/images/.
//   2. Declare it in a header of the program:
//        extern const std::uint8_t MyImage[];
//        extern const std::uint16_t MyImageLength;
//   3. In the top-level CMakeLists.txt, after the program's library is defined:
//        kalor_crunched_image(<library> MyImage <folder>/images/my.screen <folder>/my_image.h)
//      At build time crunch_image reads the picture and writes MyImage.cpp into
//      the build folder's generated/ folder, which becomes part of <library>.
//   4. Paint it with DecodeCrunchedScreen(MyImage, Screen().cells, MyImageLength).
#pragma once
#include <cstdint>
#include <vector>

#include "frame/crunch/screen_picture.h"

std::vector<std::uint8_t> EncodeCrunchedScreen(const ScreenPicture& picture);
