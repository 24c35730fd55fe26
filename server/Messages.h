#pragma once

#include <string>

#include "server/FormDecoder.h"
#include "server/Records.h"

// The game's six messages read from their fields. Each reader returns the error
// text of the first fault (empty text when the message is good); a faulty
// message is answered 400 and never stored.
namespace Server {

bool IsPlacement(const std::string& name);
bool IsFullScreenPlacement(const std::string& name);

std::string ReadDeviceReport(const Form& form, DeviceRecord& out);
std::string ReadNameChange(const Form& form, NameRecord& out);
std::string ReadAdEvent(const Form& form, const std::string& kind, AdEventRecord& out);
std::string ReadAdQuery(const Form& form, AdQueryRecord& out);
std::string ReadGame(const Form& form, GameRecord& out);

}  // namespace Server
