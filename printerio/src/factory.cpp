// The factory's choice table: which transport serves which printing system
// and client.
#include <printerio/TZEPIOFactory.h>
#include <printerio/ZEPIOTransports.h>

namespace printerio {

ZEPIORef<TZEPIOGenericIO> TZEPIOFactory::Create(const std::string* printingSystem,
                                                const std::string* client,
                                                ZEPIOFactoryParams* params) {
  // Null comes back for a missing argument as well as for a pair of names with no transport, so
  // the caller cannot tell the two apart.
  if (!printingSystem || !client || !params) return nullptr;

  if (*printingSystem == "CUPS") {
    if (*client == "PrinterDriver") return ZEPIOMake<TZEPIOBackend>(params->address);
    if (*client == "Utility") return ZEPIOMake<TZEPIOBackendUT>(params->address);
    return nullptr;
  }
  if (*printingSystem != "Tessera") return nullptr;
  // This choice hands on the caller's function table. With a null table the transport loads a
  // plug-in itself when it is initialized.
  if (*client == "Utility") return ZEPIOMake<TZEPIOIOModuleUT>(params->address, params->procs);
  if (*client == "Utility2") {
    // The hybrid transports load their modules themselves.
    params->procs = nullptr;
    return ZEPIOMake<TZEPIOIOHybridUT>(params->address);
  }
  // As with Utility2, the caller sees procs cleared in its own params after the call.
  if (*client == "AutoSetup") {
    params->procs = nullptr;
    return ZEPIOMake<TZEPIOIOHybrid>(params->address);
  }
  return nullptr;
}

}  // namespace printerio
