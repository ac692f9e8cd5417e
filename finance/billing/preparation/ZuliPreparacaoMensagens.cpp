#include <platform/messages.h>

// Texts the billing preparation raises, added to the catalogue when the
// library is loaded. The users' billing limits are also the billing run's:
// each part that raises a text declares it, with the same words.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSDataLctoForaDoLimiteUsu", "Data do lançamento fora do período permitido ao usuário: de %s a %s."},
    {"ZuliSPeriodoFatUsuNaoEspecificado", "Período de faturamento dos usuários não especificado no escritório."},
};
