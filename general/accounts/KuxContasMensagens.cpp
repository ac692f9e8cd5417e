#include <platform/messages.h>

// Texts the chart of accounts and the cost centres raise, added to the catalogue
// when the library is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSFaltaConfigCentroCusto",
     "Máscaras de centro de custo não configuradas. Configure as máscaras antes de cadastrar centros de custo."},
    {"SekoSFormatoMascGrupoInvalido", "Formato inválido na máscara do grupo %s."},
    {"SekoSValidarPrimDigClassificacao", "A máscara do grupo %s deve começar por \"9.\"."},
};
