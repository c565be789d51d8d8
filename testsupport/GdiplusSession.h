// GDI+ started once for a whole test program, as the application does at start-up. A test program
// that draws with GDI+ registers the session from one of its files:
//   const bool kGdiplus = RegisterGdiplusSession();
#pragma once

bool RegisterGdiplusSession();
