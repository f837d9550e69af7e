#pragma once
// The four code tables that turn a service's numbers into the texts the Services window
// shows: state, start type, service type and error control.
#include <QString>
#include <cstdint>

namespace services {

QString StateText(int32_t xi_lngState);
QString StartTypeText(int32_t xi_lngStartType);
// The value is compared whole: combinations that are not listed are unknown.
QString ServiceTypeText(int32_t xi_lngServiceType);
QString ErrorControlText(int32_t xi_lngErrorControl);

}  // namespace services
