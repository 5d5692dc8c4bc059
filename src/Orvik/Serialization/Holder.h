// A base that owns one object of type T, so that a class can build its own parts on an object
// that must exist before them (the INI document under the INI data object).
#pragma once

namespace Orvik::Serialization {

template <class T> class THolder {
protected:
    T m_held;
};

} // namespace Orvik::Serialization
