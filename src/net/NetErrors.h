#pragma once
// The operator sees socket failures in the program's own words, the same
// texts the program has always shown. The socket layer names each failure as
// it happens (errno values and resolver failures are translated only there);
// everything above it speaks of a NetError.
#include <string>

namespace hanto::net {

enum class NetError {
    None,
    Interrupted,
    AccessDenied,
    BadAddress,
    InvalidArgument,
    TooManyOpenFiles,
    WouldBlock,
    InProgress,
    AlreadyInProgress,
    NotASocket,
    DestinationRequired,
    MessageTooLong,
    WrongProtocolType,
    BadProtocolOption,
    ProtocolNotSupported,
    SocketTypeNotSupported,
    OperationNotSupported,
    ProtocolFamilyNotSupported,
    AddressFamilyNotSupported,
    AddressInUse,
    AddressNotAvailable,
    NetworkDown,
    NetworkUnreachable,
    NetworkReset,
    ConnectionAborted,
    ConnectionReset,
    OutOfMemory,
    AlreadyConnected,
    NotConnected,
    AlreadyClosed,
    TimedOut,
    ConnectionRefused,
    HostDown,
    HostUnreachable,
    TooManyProcesses,
    NetworkNotReady,
    VersionNotSupported,
    NotInitialised,
    ClosedByPeer,
    HostNotFound,
    TryAgain,
    NoRecovery,
    NoData,
    // A system error the program has no name for; its number is kept so the
    // operator's text can show it.
    Unnamed,
};

// A failure as the socket layer saw it.
struct NetFailure {
    NetError error = NetError::None;
    int systemCode = 0;   // the errno value behind an Unnamed failure

    NetFailure() = default;
    NetFailure(NetError e, int code = 0) : error(e), systemCode(code) {}
    bool failed() const { return error != NetError::None; }
    bool operator==(const NetFailure&) const = default;
};

// The operator's text; "未知のWSAエラー(%d)" with the system number for an
// Unnamed failure.
std::string netErrorText(NetFailure failure);
NetFailure failureOfErrno(int error);
// A getaddrinfo() failure.
NetFailure failureOfResolver(int error);
// The text of the calling thread's errno.
std::string lastErrorText();

} // namespace hanto::net
