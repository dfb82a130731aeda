// PLACEHOLDER: the job payment until the house menus land; replace it with the real routine (and
// delete this file).
#include "play/placeholder_log.h"
#include "story/houses.h"

void CompleteJob() { NotePlaceholderCall("CompleteJob"); }
