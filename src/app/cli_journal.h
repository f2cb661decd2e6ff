// corvane-cli undo and recover: the journaled runs from the command line.
#pragma once

#include <string>
#include <vector>

// corvane-cli undo [--list | N]: undoes the last kept run, or the N-th newest.
int RunUndoCommand(const std::vector<std::string>& args);
// corvane-cli recover [--finish | --undo]: lists unfinished runs, or finishes or takes
// back every one of them.
int RunRecoverCommand(const std::vector<std::string>& args);
// One line on stderr when runs did not finish, so that no command passes them by.
void WarnOfUnfinishedRuns();
