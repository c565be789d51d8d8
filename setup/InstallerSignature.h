// The code-signature check of a downloaded installer before it may run.
#pragma once

// True when the file carries a valid Authenticode signature whose chain the system trusts, whose
// signer (the certificate the trust check itself used, not any certificate of the signature's bag)
// has a common name equal to one of the maker's signer names, and whose signed image digest equals
// the digest of the file as it is. Any other file, a missing file included, gives false.
bool VerifyInstallerSignature(const wchar_t* path);

// The maker's signer names, as they stand in the common name of its code-signing certificates;
// the list ends with a null entry.
const wchar_t* const* InstallerSignerNames();
