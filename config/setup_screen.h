// The configuration setup (/C): the full-screen form that edits and saves KALOR.CFG.
#pragma once

void RunConfigSetup();
