#include "core/recovery.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

using core::Place;

// The three names a move of a cycle's head knows, in UTF-8 as on disk.
const std::map<Place, std::string> kNames = {
    {Place::Old, "歌 a.mp3"},
    {Place::New, "한😀.mp3"},
    {Place::Temp, "临时~1"},
};

struct Case {
  const char* What;
  bool Inodes;                    // the volume gives lasting inode numbers
  bool CycleHead;                 // the move is the first of a cycle, parked under Temp
  Place FileAt;                   // where the journal's file stands (Elsewhere: nowhere)
  std::vector<Place> OtherFiles;  // names that other files hold
  Place Expected;
};

// Where a file of an interrupted run stands, told by its inode where the volume keeps
// them, by which of its names are taken where it does not.
TEST(LocateMovesTest, TellsWhereEachFileStands) {
  const Case cases[] = {
      {"inode under the new name", true, false, Place::New, {}, Place::New},
      {"inode under the old name, another file under the new",
       true,
       false,
       Place::Old,
       {Place::New},
       Place::Old},
      {"inode parked under the temporary name", true, true, Place::Temp, {}, Place::Temp},
      {"other files under both names",
       true,
       true,
       Place::Elsewhere,
       {Place::Old, Place::New},
       Place::Elsewhere},
      {"old name only", false, false, Place::Old, {}, Place::Old},
      {"new name only", false, false, Place::New, {}, Place::New},
      {"both names taken: not moved yet", false, false, Place::Old, {Place::New}, Place::Old},
      {"no name taken", false, false, Place::Elsewhere, {}, Place::Elsewhere},
      {"temporary name taken by a cycle's head",
       false,
       true,
       Place::Temp,
       {Place::Old},
       Place::Temp},
      {"temporary name of a chain means nothing",
       false,
       false,
       Place::Elsewhere,
       {Place::Temp},
       Place::Elsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    core::JournalMove move;
    if (c.FileAt != Place::Elsewhere) {
      const std::string path = dir.Write(kNames.at(c.FileAt), "the run's file");
      std::optional<platform::FileId> id = platform::IdOf(text::Literal(path));
      ASSERT_TRUE(id);
      if (c.Inodes) move.Device = id->Device, move.Inode = id->Inode;
    } else if (c.Inodes) {
      move.Device = 1, move.Inode = 1;  // a file that is gone
    }
    for (Place other : c.OtherFiles) dir.Write(kNames.at(other), "someone else's");

    core::Journal journal;
    journal.Directories.push_back(dir.Path());
    journal.AddGroup(c.CycleHead, text::Literal(kNames.at(Place::Temp)));
    journal.AddMove(move, text::Literal(kNames.at(Place::Old)),
                    text::Literal(kNames.at(Place::New)));
    EXPECT_EQ(core::LocateMoves(journal).Places, std::vector<Place>{c.Expected});
  }
}

}  // namespace
