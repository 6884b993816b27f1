#pragma once

// The browser build's stand-in for fontconfig: a page has no font configuration, so nothing is ever
// matched and the window backend looks for its font in the usual folders of the packed file system.
// Only what the backend calls is declared.

typedef unsigned char FcChar8;
typedef struct FcConfigStandIn FcConfig;
typedef struct FcPatternStandIn FcPattern;
typedef enum { FcResultMatch, FcResultNoMatch } FcResult;
typedef enum { FcMatchPattern } FcMatchKind;
#define FC_FILE "file"

static inline FcConfig* FcInitLoadConfigAndFonts(void) {
    return 0;
}
static inline void FcConfigDestroy(FcConfig*) {}
static inline FcPattern* FcNameParse(const FcChar8*) {
    return 0;
}
static inline int FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) {
    return 0;
}
static inline void FcDefaultSubstitute(FcPattern*) {}
static inline FcPattern* FcFontMatch(FcConfig*, FcPattern*, FcResult* result) {
    *result = FcResultNoMatch;
    return 0;
}
static inline FcResult FcPatternGetString(const FcPattern*, const char*, int, FcChar8**) {
    return FcResultNoMatch;
}
static inline void FcPatternDestroy(FcPattern*) {}
