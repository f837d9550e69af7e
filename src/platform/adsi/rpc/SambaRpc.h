#pragma once
// Samba's public DCE/RPC client headers, made fit for C++: they are C, and two of their
// enumerations are only ever declared, which C++ allows once their type is given. Nothing
// here passes such a value, so the type only has to be a valid one.
#include <stdbool.h>
#include <stdint.h>

enum smb_signing_setting : int;
enum smb_encryption_setting : int;

extern "C" {
#include <talloc.h>
#include <tevent.h>
// The Samba headers need this order.
// clang-format off
#include <util/data_blob.h>
#include <util/time.h>
#include <core/ntstatus.h>
#include <core/werror.h>
#include <core/error.h>
#include <credentials.h>
#include <param.h>
#include <dcerpc.h>
#include <ndr.h>
// clang-format on
}
