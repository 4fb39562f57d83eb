#pragma once
// The Internet Explorer repairs beyond those the engine calls directly.
namespace omk {

// Makes Internet Explorer the default browser for web addresses and web files
// again: on Windows XP by writing the associations, on later Windows by
// importing the built-in association file with the registry editor. False
// when the file could not be written or the import did not end.
bool SetIEAsDefault();

}  // namespace omk
