// Texts of the GO0095 provider.
#include <platform/messages.h>

namespace {

// Registers the provider's texts by key at program start, so that Vdconsts::text can find them.
// The "%s" marks are filled from the caller's arguments: ZuliSGO0095SemCodigoSecundario takes two,
// so a new wording must keep their number and order.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSGO0095PrestacaoServico", "Município da prestação do serviço"},
    {"ZuliSGO0095Tomador", "Município do tomador"},
    {"ZuliSGO0095RaisSemMunicipio", "código RAIS %s"},
    {"ZuliSGO0095SemCodigoSecundario",
     "Município de %s (%s) deve possuir o código específico da tabela da prefeitura de Goiânia-GO. Por favor abra "
     "cadastro de municípios e informe o código correto no campo \"Código Secundário\""},
    {"ZuliSGO0095SemNumeroEndereco", "Cliente não possui NUMERO de Endereço:"},
    {"ZuliSGO0095SemRps", "O documento do RPS não tem o elemento Rps da declaração a assinar."},
    {"ZuliSGO0095SemDataEmissao",
     "A prefeitura não informou a data de emissão da NFS-e: registrada a data e hora deste computador."},
};

}  // namespace
