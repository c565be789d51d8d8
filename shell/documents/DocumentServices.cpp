#include "shell/documents/DocumentServices.h"

namespace {

DocumentServices g_services;

} // namespace

DocumentServices InstallDocumentServices(const DocumentServices& services)
{
    const DocumentServices previous = g_services;
    g_services = services;
    return previous;
}

const DocumentServices& GetDocumentServices()
{
    return g_services;
}
