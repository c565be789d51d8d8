// The photo-sharing entries of the editor's share services: sign-in with the stored tokens or through
// the browser, and the upload of the rendered picture.
#pragma once

// Installs the entries into the document services; the cloud services keep the entries installed
// before.
void InstallPhotoSharingServices();
