#pragma once
// Whether clients can reach a server over its socket, and why not.
enum class OpcSocketState {
    Stopped,        // not started, or stopped
    Serving,        // listening
    FolderRefused,  // the socket's folder is not the user's alone
    InUse,          // another server of the same class serves on that socket
    Failed,         // the socket could not be made
};
