// What became of a tag write, and why it failed: every failure leaves the file as it
// was, and the reason is what the user is told.
#pragma once

namespace tags {

enum class WriteStatus {
  Done,
  DamagedTag,      // the ID3v2 tag is too damaged to keep whole
  EncryptedFrame,  // the field to change is in an encrypted frame
  TooLarge,        // the file would pass the file-size limit (ulimit -f)
  NoSpace,         // the disk or the quota is full
  NoPermission,    // the file or its directory may not be written
  NotFound,        // the file is gone
  Failed,          // any other read or write error
};

// The reason for an errno value of a failed write.
WriteStatus StatusOfError(int error);

}  // namespace tags
