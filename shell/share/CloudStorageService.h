// The cloud-storage entries of the editor's share services: the storage and drive services sign in
// with the stored sign-in or through the browser, and upload the rendered picture into the root folder.
#pragma once

// Installs the entries into the document services; the photo-sharing service keeps the entries
// installed before.
void InstallCloudStorageServices();
