#pragma once

namespace Engine {

/// Where files that must outlive the process are kept safe after a write. On the desktop a file is on
/// disk once written, so this does nothing; on a page the data folder is a file system in memory that
/// the page mirrors to the browser's IndexedDB, and a committed write asks for that copy to be made.
class StorageSync {
public:
    /// A store committed a change to a file in the data folder.
    static void Committed();
};

} // namespace Engine
