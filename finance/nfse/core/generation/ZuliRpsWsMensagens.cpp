// Texts of the ABRASF web-service chain and of the batch front end.
#include <platform/messages.h>

namespace {

// Registers the messages on sending a batch, on a sending whose answer never came and on the
// checks before a batch is made. Several of them tell the user what the program will do next, such
// as asking the city hall before a batch is sent again, so they must stay in step with the code
// that sends. ZuliSRpsEnvioPendenteIncerto also quotes the answer "Sim" to the question in
// ZuliSRpsEnvioPendentePergunta; rewording that question means looking at both.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSRpsWsArquivoNaoGravado", "O arquivo \"%s\" não pôde ser gravado: %s"},
    {"ZuliSRpsWsLoteAssinadoGuardado", "Lote RPS gerado e assinado sem envio à prefeitura. Arquivo assinado: %s"},
    {"ZuliSRpsWsLoteProcessado",
     "O lote RPS nº %d (%s) foi recebido e processado com sucesso pelo site da prefeitura. "},
    {"ZuliSProvSemNfseRetornada", "O lote foi aceito, mas nenhuma NFS-e foi retornada; tente mais tarde."},
    {"ZuliSRpsObjNfseGeradas", "O sistema da prefeitura gerou %d Nfs-e a partir do lote RPS enviado"},
    {"ZuliSRpsObjSemGerador", "O gerador de lote RPS do sistema de NFS-e não foi informado."},
    {"ZuliSRpsObjSemCfgNfse", "O escritório %d não possui configuração de NFS-e cadastrada."},
    {"ZuliSRpsObjErros", "O sistema da prefeitura retornou alguns erros referente ao lote RPS enviado"},
    {"ZuliSRpsBasePaisDuplicado",
     "Cadastro dos Países inconsistente, Brasil é duplicado. Verifique no módulo Fendrel menu Cadastros \\ Federais, "
     "Estaduais e Municipais \\ Países."},
    {"ZuliSRpsBaseLoteIndisponivel", "O número de Lote RPS informado não está disponível. Por favor informe outro."},
    {"ZuliSRpsBaseSemSistema", "O sistema de NFS-e para o município da empresa não encontra-se configurado. "},
    {"ZuliSRpsBaseConfigurarSistema",
     "Para realizar a configuração acesse o menu Cadastros, Municípios do módulo Fendrel."},
    {"ZuliSRpsBaseSistemaInvalido", "Sistema de NFS-e não suportado ou inválido!"},
    {"ZuliSRpsBaseNadaGerado", "Nenhum lote RPS foi gerado a partir da faixa informada."},
    {"ZuliSRpsBaseSemInicioAtividade",
     "É necessário informar a Data de Início de Atividade do escritório para a inclusão dos dados do Simples "
     "Nacional no arquivo. "},
    {"ZuliSRpsBaseInformarInicioAtividade",
     "Por favor acesse o menu \"Cadastros / Empresas\" no módulo Fendrel e informe a data de início de atividade na "
     "filial vinculada ao escritório."},
    {"ZuliSRpsBaseSimplesSugerido",
     "Valores do Simples Nacional foram sugeridos automaticamente de acordo com a última apuração efetuada no "
     "módulo Fiscal"},
    {"ZuliSRpsNotasJaEmitidas",
     "O lote não foi gerado: %d nota(s) do intervalo já têm NFSe. Para emiti-las de novo, cancele a NFSe antes."},
    {"ZuliSRpsNotaJaEmitida", "RPS Nº %s; Série %s: NFSe %s"},
    {"ZuliSRpsEnvioPendente",
     "O lote RPS nº %d (RPS %s a %s, série %s) foi enviado em %s sem que a resposta da prefeitura chegasse. "
     "A prefeitura é consultada antes de um novo envio."},
    {"ZuliSRpsEnvioPendenteEmitido",
     "A prefeitura já havia recebido o lote RPS nº %d e gerado %d NFSe; o lote não foi enviado de novo."},
    {"ZuliSRpsEnvioPendenteNaoRecebido",
     "A prefeitura não recebeu o lote RPS nº %d; ele é enviado de novo com o mesmo número."},
    {"ZuliSRpsEnvioPendentePergunta",
     "Não foi possível saber se a prefeitura recebeu o lote RPS nº %d. %s Enviar o lote de novo mesmo assim? "
     "Se ela o recebeu, as NFSe podem ser geradas duas vezes."},
    {"ZuliSRpsEnvioPendenteIncerto",
     "O lote RPS nº %d não foi enviado de novo: não foi possível saber se a prefeitura o recebeu. %s "
     "Confira no site da prefeitura e responda \"Sim\" à pergunta de reenvio somente se ele não chegou."},
    {"ZuliSRpsEnvioPendenteComProtocolo",
     "O lote RPS nº %d já foi recebido pela prefeitura (protocolo %s): consulte o lote em \"Consultar Lote de RPS\" "
     "(TZuliDPConsultarLoteRPSBase pNumeroLoteRPS=%d) antes de enviar estes RPS de novo."},
    {"ZuliSRpsLoteComProtocolo",
     "O lote RPS nº %d já tem o protocolo %s da prefeitura: o que ele gerou é dito pela consulta do lote em "
     "\"Consultar Lote de RPS\" (TZuliDPConsultarLoteRPSBase pNumeroLoteRPS=%d)."},
    {"ZuliSRpsEnvioPendenteReenviado", "O lote RPS nº %d é enviado de novo por decisão do usuário."},
    {"ZuliSRpsEnvioSemConsulta",
     "O sistema de NFS-e do escritório não tem, nesta instalação, a consulta da situação do lote nem a das NFSe "
     "por RPS."},
    {"ZuliSRpsEnvioParcial", "A prefeitura tem NFSe para %d RPS do lote e não tem para %d: %s."},
    {"ZuliSRpsSemNfse", "RPS Nº %s; Série %s"},
    {"ZuliSRpsRespostaNaoGuardada",
     "A prefeitura respondeu ao lote RPS nº %d, mas a resposta não pôde ser guardada: %s O lote fica registrado "
     "como enviado: o próximo envio deste lote ou destes RPS consulta a prefeitura antes de enviá-lo de novo."},
    {"ZuliSRpsRespostaNaoGuardadaProtocolo",
     "A prefeitura recebeu o lote RPS nº %d e seu protocolo foi guardado, mas a cópia da resposta não: %s O lote "
     "fica registrado como enviado e não é enviado de novo."},
    {"ZuliSRpsEnvioSemResposta",
     "A resposta da prefeitura ao lote RPS nº %d não chegou. O próximo envio deste lote ou destes RPS consulta a "
     "prefeitura antes de enviá-lo de novo."},
};

}  // namespace
