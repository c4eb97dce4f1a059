#pragma once
// The toolkit's entry points for a server program. Clients reach the server's callback in
// process (COpcSession) or over a Unix socket in a folder of the user's alone that only the
// owner may open; each socket client is served by a thread of its own with the text lines of
// COpcSession, so a person can type to it (socat - UNIX-CONNECT:<path>).
#include <string>

#include "opctoolkit/OpcSocketState.h"
#include "opctoolkit/PrivateFolder.h"

class COPCCallback;

// What the registration stores about the server.
struct OpcServerInfo {
    std::string classId;     // "{...}", also the name of the socket
    std::string progId;      // "Brimlet1.0"
    std::string progIdText;  // description of the program identifier
    std::string classText;   // description of the class
    std::string vendor;
    std::string modulePath;  // the server's executable
};

// Prepares the toolkit; 0 when it cannot work (no class identifier).
int OpcInitialize(const OpcServerInfo& info);
// Writes / removes the registration data; negative on failure.
long OpcRegisterServer();
long OpcUnregisterServer();
// Takes over the callback (null is ignored) and starts serving clients on the socket.
void OpcSetCallback(COPCCallback* callback);
// Whether clients can reach the server over the socket, and why not.
OpcSocketState OpcGetSocketState();
// Why the socket's folder was refused (Ready when it was not).
FolderCheck OpcGetSocketFolderCheck();
// The socket of the initialised server.
std::string OpcGetSocketPath();
// Whether a server of this class (of this user) answers on the socket already.
bool OpcServerRunning();
// Ends every client at once (a listing gives up) and stops serving; the callback stays. An exit
// calls it before it stops the server's own threads, which may wait for the address-space lock
// that listings take in turn.
void OpcStopServing();
// Ends every client, stops serving and deletes the callback.
void OpcShutdown();
// Non-zero when the text matches the pattern: '*' any run, '?' one character, '#' one digit,
// "[...]" one of a set ("[!...]" none of it; "a-z" a range of single-byte characters, whose
// letters match in either case when case does not count); GBK double-byte characters count as
// one. The work is at most the text's length times the pattern's, however many '*' the
// pattern holds.
int OpcMatchFilter(const char* text, const char* filter, int caseSensitive);

// The registration file of a class: <data folder>/opc-servers/<class id>.ini, the data
// folder being $XDG_DATA_HOME or ~/.local/share.
std::string OpcRegistrationPath(const std::string& classId);
// The folder of the clients' socket: $XDG_RUNTIME_DIR, else /tmp/opc-servers-<uid>/ (made
// owner-only when missing). A folder that is not the user's alone is refused (PrivateFolder).
std::string OpcSocketFolder();
// <socket folder><class id>-<uid>.
std::string OpcSocketPath(const std::string& classId);
