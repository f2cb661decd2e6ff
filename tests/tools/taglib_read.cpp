// A second reader for the tag tests, built on TagLib: prints what TagLib reads of an
// MP3 file's ID3v2 tag, one key=value a line, values in UTF-8.
//   taglib_read FILE
// Keys: title, artist, album, comment, frames (identifiers in order), pictures,
// lyrics (the first USLT frame's text), comments (every COMM frame, "desc:text").
#include <commentsframe.h>
#include <id3v2frame.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <unsynchronizedlyricsframe.h>

#include <cstdio>
#include <string>

namespace {

void Print(const char* key, const TagLib::String& value) {
  std::printf("%s=%s\n", key, value.to8Bit(true).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: taglib_read FILE\n");
    return 2;
  }
  TagLib::MPEG::File file(argv[1]);
  if (!file.isValid()) return 1;
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false);
  if (!tag) return 1;
  Print("title", tag->title());
  Print("artist", tag->artist());
  Print("album", tag->album());
  Print("comment", tag->comment());
  std::string frames, comments;
  int pictures = 0;
  std::string lyrics;
  for (TagLib::ID3v2::Frame* frame : tag->frameList()) {
    std::string id(frame->frameID().data(), frame->frameID().size());
    frames += (frames.empty() ? "" : " ") + id;
    if (id == "APIC") ++pictures;
    if (auto* u = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame)) {
      if (lyrics.empty()) lyrics = u->text().to8Bit(true);
    }
    if (auto* c = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame)) {
      comments += (comments.empty() ? "" : "|") + c->description().to8Bit(true) + ":" +
                  c->text().to8Bit(true);
    }
  }
  std::printf("frames=%s\npictures=%d\nlyrics=%s\ncomments=%s\n", frames.c_str(), pictures,
              lyrics.c_str(), comments.c_str());
  return 0;
}
