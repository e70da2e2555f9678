#include "frame/UITemplateTopBottom.h"

void UITemplateTopBottom::UIUpdate() {}
