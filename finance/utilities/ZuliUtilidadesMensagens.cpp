#include <platform/messages.h>

// Texts the maintenance processes raise, added to the catalogue when the library
// is loaded. The period checks are also the selection's, and the users' billing
// period the billing run's: each part that raises a text declares it, with the
// same words, so that either stands alone.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSPeriodoCtbFinalInvalido", "Data final do período inválida."},
    {"SekoSPeriodoCtbFinalMenor", "A data inicial do período não pode ser posterior à data final."},
    {"SekoSPeriodoCtbInicialInvalido", "Data inicial do período inválida."},
    {"ZuliSPeriodoFatUsuNaoEspecificado", "Período de faturamento dos usuários não especificado no escritório."},
    {"ZuliSPeriodoLimitePeriodoUsuario", "O período deve estar dentro do limite permitido aos usuários: de %s a %s."},
};
