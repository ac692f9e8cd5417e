// Texts of the own-layout providers NotaControl, DSF and IPM.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSRpsNcNumero", "Cliente %d com NUMERO incorreto :%s"},
    {"ZuliSRpsNcNenhumaIncluida", "Nenhuma nota da faixa informa pôde ser incluída no lote RPS"},
    {"ZuliSRpsNcRegimeInvalido", "Número: %d, série: %s"},
    {"ZuliSRpsNcSemCliente", "O serviço ServicosSoap da NotaControl não está disponível nesta instalação."},
    {"ZuliSRpsNcRecebido",
     "O lote RPS nº %d foi recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é %s."},
    {"ZuliSRpsNcRecusado", "O sistema da prefeitura recusou o lote RPS devido a %d problema(s)."},
    {"ZuliSRpsNcRibeiraoRegime",
     "A estrutura do XML foi rejeitada devido a %d RPSs com \"Regime Especial Tributação\" inválido para o município "
     "de Ribeirão Preto-SP"},
    {"ZuliSRpsNcRibeiraoCorrigir",
     "Por favor, verifique o campo \"Regime Especial Tributação\" dos RPSs listados acima no menu Movimentos \\ "
     "Faturamento \\ Complemento Nota Fiscal - RPS"},
    {"ZuliSRpsNcRespostaIlegivel",
     "A resposta da prefeitura não pôde ser lida: nenhum protocolo foi registrado. Consulte o arquivo %s e, se o lote "
     "foi recebido, consulte-o pelo protocolo."},
};

}  // namespace
