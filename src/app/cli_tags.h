// The command line's "tags" command: prints a file's ID3v1 and ID3v2 tags as JSON,
// writes and removes them the way the tag editor's update does, or converts the old
// tags of many files to Unicode.
#pragma once

#include <string>
#include <vector>

// args are the words after "tags", in UTF-8:
//   FILE                                   print the tags as one JSON object
//   FILE [--set-v1 FIELD=VALUE...] [--set-v2 FIELD=VALUE...] [--remove-v1] [--remove-v2]
//   --to-unicode FILE...                   convert, one line per file and a summary
//   --convert-chinese CONVERSION FILE...   Simplified/Traditional, the same way
// with --legacy CODEPAGE anywhere before "--". Returns 0 on success, 1 when opening,
// a write, a removal or a conversion failed, 2 for bad usage.
int RunTagsCommand(const std::vector<std::string>& args);
