// Texts of the providers with documents of their own (Memory, RLZ, EddyData, SIGISS).
#include <platform/messages.h>

namespace {

// Registers, as a static object, a table that pairs each message key with its Portuguese text, and
// holds no logic of its own. The RLZ and SIGISS classes reach a text by passing the same key
// literal to Vdconsts::text, so a renamed key must be changed at its callers too. A %s is filled
// from the arguments that follow the key, in their order: ZuliSNfseSigissEnviado is called with
// the RPS number and then the batch number, and the text must name them in that order. A text
// without %s, such as ZuliSNfseRLZErroDesconhecido, is called with the key alone.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSNfseMemoryCodigoTributacao", " Código de tributação utilizado para o RPS %s: %s"},
    {"ZuliSNfseMemoryNaFila",
     "O lote está na fila de processamento. Aguarde alguns minutos e efetue novamente a consulta do lote, a partir "
     "do menu Arquivos / Consultar Lote de RPS."},
    {"ZuliSNfseMemoryDataInvalida", "A data de emissão \"%s\" da resposta do serviço não é uma data dd/mm/aaaa."},
    {"ZuliSNfseRLZErroDesconhecido", "Erro desconhecido"},
    {"ZuliSNfseEddyDataNatureza", "Natureza da Operação informada no complemento do RPS é inválida"},
    {"ZuliSNfseEddyDataSemServico",
     "Para cancelar a nota, é necessário informar o código do serviço original no complemento do RPS, juntamente "
     "com o \"Código Verificação Nfse\", separado por \"|\" (exemplo: VRZU-YKLU|08.02)"},
    {"ZuliSNfseEddyDataCancelamentoInvalido",
     "O Web Service retornou uma resposta inválida para a solicitação de cancelmanto da nota. Por favor verifique o "
     "arquivo de retorno para mais informações. "},
    {"ZuliSNfseEddyDataNaoExiste", "Não existe NFS-e nº %s"},
    {"ZuliSNfseSigissTelefone",
     "DDD e Telefone do cliente %s são obrigatórios. Por favor acesse o Módulo Hiro, no menu Cadastros/Empresa e "
     "informe esses dados."},
    {"ZuliSNfseSigissMunicipio",
     "É obrigatório informar o município do cliente %s. Por favor acesse o Módulo Hiro, no menu Cadastros/Empresa e "
     "informe esses dados."},
    {"ZuliSNfseSigissEmailEmpresa",
     "É obrigatório informar o e-mail da empresa %s. Por favor acesse o Módulo Hiro, no menu Cadastros/Empresa e "
     "informe esses dados."},
    {"ZuliSNfseSigissEmailCliente",
     "É obrigatório informar o e-mail do cliente: %s. Por favor acesse o Módulo Zuli, no menu Cadastros/Pessoas na "
     "aba contatos e crie um contato do tipo (e-Mail NFSe)."},
    {"ZuliSNfseSigissCodigoTributacao",
     "É obrigatório informar o código de tributação muncípio. Por favor acesse o Módulo Zuli, no menu "
     "Utilitários/Gerar Código Tributação Município/Código Municipal do Serviço-RPS."},
    {"ZuliSNfseSigissEnviado",
     "RPS número: %s enviado para prefeitura por meio da API de integração. Para acompanhar o status da NFS-e, "
     "consulte o lote %s através do menu: Arquivos/Consultar Lote de RPS."},
    {"ZuliSNfseSigissXmlResposta", "XML Resposta: %s"},
    {"ZuliSNfseSigissResposta", "Resposta da API de integração: %s"},
    {"ZuliSNfseSigissXmlRequisicao", "XML Requisição: %s"},
    {"ZuliSNfseSigissJaInformado", "Já informado. %s"},
};

}  // namespace
