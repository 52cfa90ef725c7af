#pragma once

#include <string>

// What a reader says of a line it refuses for what it finds while the script runs (the line
// itself read well): every reader says it in these words.
namespace kb::script::refusal {

std::string WaitPastClock();
std::string ButtonHeldAlready(const std::string& button);
std::string PointOffScreen(const std::string& x, const std::string& y);
std::string NoSuchPrint(const std::string& what);
std::string NoSoundEntry(const std::string& text);
std::string UnknownCommand(const std::string& words);
std::string CannotWrite(const std::string& file);
std::string ShotNotPng(const std::string& file);
std::string ShotWouldReplace(const std::string& file);

} // namespace kb::script::refusal
