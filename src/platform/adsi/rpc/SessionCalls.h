#pragma once
// The session enumeration of the server-service interface, whose request structures Samba
// does not install: declared here from the interface's published definition, in the form
// Samba's marshalling code of that interface (ndr_table_srvsvc) reads and writes. Only the
// levels asked for are spelt out; the others stay opaque pointers the call never fills.
// The layout is checked against the table and against a server by the tests.
#include "platform/adsi/rpc/SambaRpc.h"

namespace platform::rpc::srvsvc {

// NetrSessionEnum's operation number.
constexpr uint32_t kNetSessEnum = 12;

struct NetSessInfo1 {
    const char* client;  // [string,charset(UTF16),unique]
    const char* user;    // [string,charset(UTF16),unique]
    uint32_t num_open;
    uint32_t time;
    uint32_t idle_time;
    uint32_t user_flags;
};

struct NetSessCtr1 {
    uint32_t count;
    NetSessInfo1* array;  // [size_is(count),unique]
};

// [switch_is(level)]: one pointer per level 0, 1, 2, 10, 502.
union NetSessCtr {
    void* ctr0;
    NetSessCtr1* ctr1;
    void* ctr2;
    void* ctr10;
    void* ctr502;
};

struct NetSessInfoCtr {
    uint32_t level;
    union NetSessCtr ctr;
};

struct NetSessEnum {
    struct {
        const char* server_unc;  // [string,charset(UTF16),unique]
        const char* client;      // [string,charset(UTF16),unique]
        const char* user;        // [string,charset(UTF16),unique]
        uint32_t max_buffer;
        NetSessInfoCtr* info_ctr;  // [ref]
        uint32_t* resume_handle;   // [unique]
    } in;
    struct {
        uint32_t* totalentries;    // [ref]
        NetSessInfoCtr* info_ctr;  // [ref]
        uint32_t* resume_handle;   // [unique]
        WERROR result;
    } out;
};

}  // namespace platform::rpc::srvsvc
