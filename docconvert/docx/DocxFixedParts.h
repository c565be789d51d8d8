// The fixed texts of a written .docx package: the parts that do not depend on the document, and the
// beginnings of those the writer completes.
#pragma once

extern const char kDocxDeclaration[];
extern const char kDocxNamespaceDeclarations[]; // the prefixes of the body, numbering, header and footer parts

// Left open: the writer adds header and footer overrides and the closing tag.
extern const char kDocxContentTypes[];
// Left open: the writer adds picture, header and footer relationships and the closing tag.
extern const char kDocxDocumentRelationships[];
// Left open: the writer may add "<w:evenAndOddHeaders />" before the closing tag.
extern const char kDocxSettings[];
extern const char kDocxPackageRelationships[];
extern const char kDocxFontTable[];
extern const char kDocxStyles[];
extern const char kDocxWebSettings[];
extern const char kDocxCoreProperties[];
extern const char kDocxAppProperties[];
extern const char kDocxTheme[];
