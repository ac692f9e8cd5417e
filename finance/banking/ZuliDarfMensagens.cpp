// Texts of the DARF emission.
#include <platform/messages.h>

static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSDarfPeriodo", "A Data Inicial é posterior à Data Final."},
    {"ZuliSDarfRecusado", "DARF de %s não emitido: %s"},
    {"ZuliSDarfNenhum", "Nenhum débito foi marcado: nenhum DARF foi emitido."},
    {"ZuliSDarfSemDebitos", "Nenhum imposto retido foi encontrado para o período e os filtros informados."},
    {"ZuliSDarfGravado", "DARF gravados em %s"},
    {"ZuliSDarfFalhou", "Os DARF não foram emitidos: %s"},
};
