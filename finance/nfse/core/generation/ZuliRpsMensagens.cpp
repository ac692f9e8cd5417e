// Texts of the RPS batch generation.
#include <platform/messages.h>

namespace {

// Registers the messages of the batch's checks, its sending and its protocol, each found later by
// its key through Vdconsts::text. The texts carry %d and %s for the caller's arguments, so
// rewording one must keep the placeholders' number, kind and order. Long texts are split into
// adjacent literals that the language joins with nothing between them, so the blank at the end of
// a piece is what keeps two words apart.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBetha1UrlVazia", "A URL do Web Service não pode ser nula."},
    {"ZuliSBetha1MensagemVazia", "A Mensagem de envio para o Web Service não pode ser nula."},
    {"ZuliSBetha1ErroComunicacao", "Ocorreu um erro durante a comunicação com o Web Service: %s"},
    {"ZuliSBetha1SemConexao", "Não foi possível conectar o Web Service."},
    {"ZuliSRpsPastaDestinoNaoExiste", "Pasta de destino do arquivo não existe"},
    {"ZuliSRpsFaixaInvalida", "Número NF-RPS Final é anterior a Inicial, verifique!"},
    {"ZuliSRpsComNaoDisponivel",
     "O componente de NFS-e ConTarveloNFSE_Metodos não está disponível nesta plataforma: o programa não "
     "registra componentes; os lotes RPS são gerados e enviados pelo próprio programa."},
    {"ZuliSRpsNotaForaDoLote",
     "Nota %d da série %s não entra no lote RPS: verifique o contrato do cliente com o escritório, o estado e o "
     "município do cliente e o tipo de logradouro e o município do estabelecimento do escritório."},
    {"ZuliSRpsColunaNaoCarregada", "Coluna %s não carregada para a geração do RPS."},
    {"ZuliSRpsCpfCnpjInvalido", "Cliente %d com CPF/CNPJ inválido:%s"},
    {"ZuliSRpsCepIncorreto", "Cliente %d com CEP incorreto :%s"},
    {"ZuliSRpsSemLogradouro", "Cliente %d não possui LOGRADOURO"},
    {"ZuliSRpsBairroIncorreto", "Cliente %d com BAIRRO incorreto :%s"},
    {"ZuliSRpsSemEmail", "Cliente %d não possui E-MAIL"},
    {"ZuliSRpsCodigoIbgeInvalido",
     "O elemento %s pede o código IBGE do município, de 7 dígitos, e o cadastro de municípios tem \"%s\": "
     "informe o Código IBGE do município."},
    {"ZuliSRpsTextoLongo", "O elemento %s aceita até %d caracteres e o cliente %d tem \"%s\"."},
    {"ZuliSRpsSemCodigoRais", "Município do cliente %d (%s - %s) não possui código RAIS"},
    {"ZuliSRpsSemCodigoTribMunic",
     "Código Tributação Município/Código Municipal do Serviço não informado. Por favor informe o mesmo no "
     "complemento da nota ou acesse o menu Utilitários/Gerar Código Tributação Município/Código Municipal do "
     "Serviço-RPS"},
    {"ZuliSRpsSemLocalTributacao", "Local de tributação não informado. Por favor verifique o complemento do RPS"},
    {"ZuliSRpsFormatoCodigoAtividade",
     "O Código Municipal do serviço %s (%s) precisa ter o seguinte formato: Código da Atividade "
     "Federal|Identificador CNAE"},
    {"ZuliSRpsLoteRecebido",
     "O lote RPS nº %d foi recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é %s."},
    {"ZuliSRpsConsulteArquivo", "Para mais informações, consulte o arquivo: %s"},
    {"ZuliSRpsConsulteArquivoRetorno", "Para maiores informações, consulte o arquivo de retorno: %s"},
    {"ZuliSRpsLoteRecusado", "O sistema da prefeitura recusou o lote RPS devido a %d problema(s)."},
    {"ZuliSRpsLoteDiferente",
     "A resposta da prefeitura fala do lote RPS nº %d, mas o lote enviado foi o nº %d: o protocolo foi gravado "
     "sob o lote enviado."},
    {"ZuliSRpsProtocoloNaoGravado",
     "O protocolo de recebimento %s do lote RPS nº %d não pôde ser gravado (%s). Anote-o: sem ele o lote não pode "
     "ser consultado. O número do lote do escritório não foi alterado."},
    {"ZuliSRpsProtocoloGuardadoEm", "O protocolo de recebimento está guardado no arquivo: %s"},
    {"ZuliSRpsConsultaIndisponivel",
     "Consulta de lote RPS não está disponível nesta instalação (TZuliDPConsultarLoteRPSBase)."},
    {"ZuliSRpsAbrasfSemNotas", "Não existem notas fiscais com o número dentro da faixa informada."},
    {"ZuliSRpsAbrasfTodosCancelados", "Todos os RPS informados já foram cancelados."},
    {"ZuliSRpsAbrasfLoteNaoGerado", "Lote RPS não gerado."},
    {"ZuliSRpsAbrasfCancelado", "Não foi possível incluir o RPS no lote pois já está cancelado."},
    {"ZuliSRpsAbrasfSemComplemento", "RPS não foi incluído no lote pois não possui complemento cadastrado."},
    {"ZuliSRpsAbrasfSemInscrMunic", "Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."},
    {"ZuliSRpsAbrasfInscrMunicLonga",
     "Prestador dos serviços possui INSCRIÇÃO MUNICIPAL inválida. A mesma deve ter no máximo 15 dígitos."},
    {"ZuliSRpsAbrasfSemCodigoMunicipal", "Serviço %s não possui código municipal"},
    {"ZuliSRpsAbrasfSemRazaoSocial", "Cliente não possui RAZAO SOCIAL."},
    {"ZuliSRpsAbrasfSemNumero", "Cliente não possui NUMERO de Endereço:"},
    {"ZuliSRpsAbrasfForaDoSchema", "O lote RPS não atende ao schema publicado da prefeitura: %s"},
    {"ZuliSRpsAbrasfArquivoGerado", "Arquivo gerado com sucesso em %s"},
    {"ZuliSRpsGeradoSemEnvio", "Lote RPS nº %d gerado sem envio à prefeitura."},
    {"ZuliSRpsAbrasfEnviadoApi",
     "RPS número %d série %s enviado para prefeitura por meio da API de integração. Para acompanhar o status da "
     "NFS-e, consulte o lote %d através do menu: Arquivos/Consultar Lote de RPS"},
};

}  // namespace
