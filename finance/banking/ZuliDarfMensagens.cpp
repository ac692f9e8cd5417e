// Texts of the DARF emission.
#include <platform/messages.h>

static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSDarfPeriodo", "A Data Inicial é posterior à Data Final."},
    {"ZuliSDarfRecusado", "DARF de %s não emitido: %s"},
    {"ZuliSDarfNenhum", "Nenhum débito foi marcado: nenhum DARF foi emitido."},
    {"ZuliSDarfGravado", "DARF gravados em %s"},
    {"ZuliSDarfFalhou", "Os DARF não foram emitidos: %s"},
};
