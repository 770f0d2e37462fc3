// Failures of the platform's file operations: the reason of the last one,
// and a seam through which tests make any of them fail.
//
// The platform calls fileFaultDue before every operation that changes a file
// (opening for writing, writing, flushing, syncing to disk, closing a file
// opened for writing, renaming). With a hook installed, the hook decides: true
// makes that one operation fail the way a full or broken disk would (a write
// stores only part of its bytes, a close still releases the file). Without a
// hook nothing is ever injected. Every real or injected failure records its
// errno value, which lastFileError reports until the next failure.
#pragma once

namespace tarsel {

enum class FileOperation { Open, Write, Flush, Sync, Close, Rename };

// Returns true to make the operation fail.
using FileFaultHook = bool (*)(FileOperation operation);

// Installs hook (null removes it); tests only.
void setFileFaultHook(FileFaultHook hook);
// True when the installed hook wants operation to fail (the failure is then
// recorded as EIO); false without a hook.
bool fileFaultDue(FileOperation operation);
// Records errno value code as the reason of the latest failure (0 forgets it).
void noteFileError(int code);
// errno value of the latest recorded failure; 0 when none.
int lastFileError();

}  // namespace tarsel
