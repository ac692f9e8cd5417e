#include <platform/messages.h>

// Texts the billing taxes raise, added to the catalogue when the library is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSituacaoRPSInvalidaSaoPauloSP",
     "Situação tributária do RPS inválida: para data de emissão %s a %s use o layout %s."},
};
