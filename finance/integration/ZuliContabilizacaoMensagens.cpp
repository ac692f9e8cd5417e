#include <platform/messages.h>

// Texts the accounting integration raises, added to the catalogue when the
// library is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSTipoContaInvalida", "A conta contábil informada é sintética. Informe uma conta analítica."},
    {"ZuliSExisteLctoCtb",
     "Já existem lançamentos contábeis gerados para esta competência. Deseja excluí-los e gerar novamente?"},
    {"ZuliSFaltaContaCtb", "Conta contábil não encontrada."},
    {"ZuliSServicoEscritCTBTroco", "Serviços do tipo \"Troco/Crédito Mês Anterior\" não são contabilizados."},
};
