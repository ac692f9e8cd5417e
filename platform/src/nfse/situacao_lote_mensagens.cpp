// Texts of the ABRASF batch situations, which every batch query reads.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSConsultaLoteNaoRecebido", "Lote ainda não recebido"},
    {"ZuliSConsultaLoteNaoProcessado", "Lote ainda não processado"},
    {"ZuliSConsultaLoteProcessadoErros", "Lote processado com erros"},
    {"ZuliSConsultaLoteProcessadoSucesso", "Lote processado com sucesso"},
};

}  // namespace
