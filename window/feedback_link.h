#pragma once

#include <QString>

namespace brimvale {

// The feedback form's address with the seed and flags filled into its
// fields. Both values are percent-encoded, so that a seed holding "&" or "#"
// cannot add fields of its own; digits, letters and "!" stay as they are.
QString feedbackLink(const QString& formAddress, const QString& seed, const QString& flags);

}  // namespace brimvale
