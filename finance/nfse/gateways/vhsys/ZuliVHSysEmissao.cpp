// The VHSys invoice issue: one RPS per batch, saved at the gateway (updated
// when it was saved before), then issued; the ids and the protocol kept.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/text.h>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseVHSys.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::vhsys {

namespace {

QString Ponto(const Field* f) { return FormatarMoeda(Dec(f)); }

// Builds one entry of `nfs_impostos`, with the flag and the amounts all as text. The rate is
// formatted here but `valor` comes already formatted, because ISS must first choose between two
// amounts.
Json Imposto(const char* tipo, bool reter, const Field* aliquota, const QString& valor) {
  return {{"tipo", tipo}, {"reter", reter ? "1" : "0"}, {"aliquota", S(Ponto(aliquota))}, {"valor", S(valor)}};
}

// Id is filled once the note is saved, so it can be non-zero while Sucesso is false: saved but not
// issued.
struct TnEmissaoResponse {
  bool Sucesso = false;
  qint64 Id = 0;
  QString Erro;
};

// The message promises that nothing was recorded, so call this before any database write. An empty
// text throws like any other non-number, while "0" passes.
qint64 IdInteiro(const Json& j, const QString& caminho) {
  bool ok = false;
  const QString t = Valor(j, caminho);
  const qint64 n = t.toLongLong(&ok);
  if (!ok)
    throw Error(QStringLiteral("O serviço VHSys respondeu sem um número em \"%1\" (\"%2\"). Nada foi gravado.")
                    .arg(caminho, t));
  return n;
}

// Two gateway calls, each followed by its own transaction: save, keep the ids, issue, keep the
// protocol. If note 900 is saved but its issue is refused, the id 900 is already committed, and
// the next attempt arrives with idAtualizar = 900 and sends a PUT to v1/nfse/atualizar/900.
TnEmissaoResponse Emitir(const TnGeradorLoteRequest& req, const QString& json, const QString& token,
                         const QString& consumerId, qint64 idAtualizar) {
  const TnMapperRps& m = *req.MapperRps;
  const TnHeaders h =
      MontarHeaders({QStringLiteral("Authorization"), token, QStringLiteral("consumer-id"), consumerId});
  TnEmissaoResponse out;
  int status = 0;
  // Zero means that no earlier save is known, and the note is created with a POST.
  const TnRespostaVHSys salvo =
      idAtualizar != 0 ? Chamar(QStringLiteral("PUT"),
                                QStringLiteral("v1/nfse/atualizar/") + QString::number(idAtualizar), json, h, &status)
                       : Chamar(QStringLiteral("POST"), QStringLiteral("v1/nfse/salvar"), json, h, &status);
  if (!salvo.Sucesso) {
    out.Erro = MensagemDaResposta(salvo, status);
    return out;
  }
  // All three ids are read before the transaction opens, so an answer lacking one of them leaves
  // the tables untouched.
  const qint64 idCliente = IdInteiro(salvo.Json, QStringLiteral("data/cliente/id"));
  out.Id = IdInteiro(salvo.Json, QStringLiteral("data/id"));
  const qint64 idTotal = IdInteiro(salvo.Json, QStringLiteral("data/nfs_total/id"));
  const int escrit = req.CodigoEscrit;
  const qint64 lote = Inteiro(m.NumeroLote);
  // Trimmed once here, so that the delete, the insert and the protocol row all use the same
  // series.
  const QString serie = Texto(m.IdentificacaoRpsSerie).trimmed();
  const qint64 numero = Inteiro(m.IdentificacaoRpsNumero);
  const qint64 cliente = Inteiro(m.CodigoCliente);
  {
    // The note saved at the gateway is kept, so that the next attempt updates it.
    TransactionGuard guarda;
    // Delete and insert together replace the row. The key is office, RPS number and series without
    // the batch, so an RPS sent again in another batch replaces its old row instead of adding a
    // second.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM LOTERPSAPITERCEIROS WHERE CODIGOESCRIT = ? AND NUMERONS = ? AND SERIENS = ?"),
        {escrit, numero, serie});
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS,"
                                              " NUMERONS, ID, IDTOTAL) VALUES (?, ?, ?, ?, ?, ?)"),
                               {escrit, lote, serie, numero, out.Id, idTotal});
    // The client's gateway id is kept per office. MontarJsonNota reads it back through
    // GetIdCliente and sends it as `cliente/id` on the client's next note.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM CLIENTEAPITERCEIROS WHERE CODIGOCLIENTE = ? AND CODIGOESCRIT = ?"),
        {cliente, escrit});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO CLIENTEAPITERCEIROS (CODIGOCLIENTE, ID, CODIGOESCRIT) VALUES (?, ?, ?)"),
        {cliente, idCliente, escrit});
    // The commit must precede the issue call, or a refused issue could leave the saved note
    // without its id here.
    guarda.commit();
  }
  Json ids = {{"ids", Json::array({S(QString::number(out.Id))})}};
  const TnRespostaVHSys emitido =
      Chamar(QStringLiteral("POST"), QStringLiteral("v1/nfse/emitir"), TnUtilJson::Escrever(ids), h, &status);
  out.Sucesso = emitido.Sucesso;
  if (!emitido.Sucesso) {
    out.Erro = MensagemDaResposta(emitido, status);
    return out;
  }
  // Only an issued note is a sent batch: the query asks for it by this protocol.
  TransactionGuard guarda;
  // The key here is office and batch, unlike the RPS key above; sending a batch again replaces its
  // protocol.
  Nutildb::ExecutarSQLDireto(
      QStringLiteral("DELETE FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?"), {escrit, lote});
  // The protocol is the note id as text, which the query parses back into a number. First and last
  // RPS are the same number because a batch holds one RPS.
  Nutildb::ExecutarSQLDireto(
      QStringLiteral("INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO,"
                     " SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
      {escrit, lote, QString::number(out.Id), Clock::current().now(), serie, QStringLiteral("2"), numero, numero});
  guarda.commit();
  return out;
}

}  // namespace

// Serves both the generate-only run and the real sending. Even with an empty token it reads the
// database, for the client's gateway id and the office's tax code, and `MapperRps` must be set.
QString TnGeradorLoteVHSys::MontarJsonNota(const TnGeradorLoteRequest& req, const QString& token) {
  const TnMapperRps& m = *req.MapperRps;
  TnJsonCaminho j;
  // Empty for a client that has no gateway id stored for this office yet.
  j.SetString("cliente/id", TnVhSysRepository::GetIdCliente(int(Inteiro(m.CodigoCliente)), req.CodigoEscrit));
  j.SetString("serie_rps", Texto(m.IdentificacaoRpsSerie));
  j.SetString("numeracao_rps", Texto(m.IdentificacaoRpsNumero));
  j.SetString("numeracao_lote", Texto(m.NumeroLote));
  // Without a token (a generate-only run) the gateway is not asked for its city id.
  const TnMunicipioResponse cidade =
      token.isEmpty() ? TnMunicipioResponse{} : FWSMunic.GetId(Texto(m.TomadorEnderecoCodigoMunicipio), token);
  // A failed city lookup does not stop the document; the field goes empty.
  j.SetString("cliente/endereco_principal/id_cidade", cidade.Sucesso ? cidade.ID : QString());
  j.SetString("cliente/endereco_principal/logradouro", Texto(m.TomadorEndereco));
  j.SetString("cliente/endereco_principal/bairro", Texto(m.TomadorEnderecoBairro));
  // Only the digits are sent: "120-B" goes as "120".
  j.SetString("cliente/endereco_principal/numero", Nutil::SoDigitos(Texto(m.TomadorEnderecoNumero)));
  j.SetString("cliente/endereco_principal/complemento", Texto(m.TomadorEnderecoComplemento));
  j.SetString("cliente/endereco_principal/cep", Texto(m.TomadorEnderecoCep));
  j.SetString("cliente/telefone_principal/ddd", Texto(m.TomadorContatoDDD));
  j.SetString("cliente/telefone_principal/numero", Texto(m.TomadorContatoTelefone));
  j.SetString("cliente/nome_razao_social", Texto(m.TomadorRazaoSocial));
  j.SetString("cliente/nome_fantasia", Texto(m.TomadorRazaoSocial));
  // Type 1 goes as "PF" and any other value as "PJ".
  j.SetString("cliente/tipo_cliente", Inteiro(m.TomadorInscrFederalTipo) == 1 ? "PF" : "PJ");
  j.SetString("cliente/cnpj_cpf", Texto(m.TomadorInscrFederal));
  j.SetString("cliente/tipo_cadastro", "Cliente");
  j.SetString("cliente/email", Texto(m.TomadorEmail));
  j.SetString("nfs_total/valor_servico", Ponto(m.ServicoValorServicos));
  j.SetString("nfs_total/base_calculo", Ponto(m.ServicoBaseCalculo));
  j.SetString("nfs_total/valor_deducoes", "0");
  j.SetString("nome_cliente", Texto(m.TomadorRazaoSocial));
  j.SetString("regime_tributacao", Flag(m.OptanteSimplesNacional) ? "1" : "0");
  j.SetString("regime_especial_tributacao", Texto(m.RegimeEspecialTributacao));
  j.SetString("natureza_operacao", Texto(m.NaturezaOperacao));
  j.SetString("situacao_tributaria", Texto(m.SituacaoTributaria));
  // The order of the tests matters: the dataset pointer is checked before isEmpty, and the item
  // mapper is dereferenced below only when this is false. With items, the description comes from
  // the item mapper instead of the RPS.
  const bool semItens = !req.CdsItensNota || req.CdsItensNota->isEmpty() || !req.MapperItensNota;
  j.SetString("descricao_servico",
              semItens ? Texto(m.ServicoDiscriminacao) : Texto(req.MapperItensNota->DescricaoServico));
  j.SetString("codigo_cnae", Texto(m.ServicoCodigoCnae));
  j.SetString("codigo_atividade", Texto(m.ServicoItemListaServico));
  // The code is settled in steps, the last one winning: the service list item, the same without
  // dots for municipality 3550308 ("1.07" becomes "107"), then the office's own code.
  QString tributacao = Texto(m.ServicoItemListaServico);
  if (Texto(m.ServicoCodigoMunicipio).trimmed() == u"3550308") tributacao.remove(u'.');
  const QVariant proprio =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOTRIBMUNICSERVICO"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {req.CodigoEscrit});
  // The office's own code replaces the value whole and keeps its dots; a blank one changes
  // nothing.
  if (!proprio.toString().trimmed().isEmpty()) tributacao = proprio.toString().trimmed();
  j.SetString("codigo_tributacao_municipio", tributacao);
  j.SetString("unidade_codigo", Texto(m.UnidadeCodigo));
  j.SetString("valor_total_liquido", Ponto(m.ServicoValorLiquidoNfse));
  j.SetString("numero_processo_judicial", Texto(m.NumeroProcesso));
  j.SetString("observacao_servico", Texto(m.ServicoDiscriminacao));
  // Without a configuration the note goes with "0"; only an explicit "1" gives "1".
  j.SetString("ambiente", req.CfgNfse && req.CfgNfse->tipoAmbiente == u"1" ? "1" : "0");
  j.SetString("tipo_local_prestacao_servico", "0");
  // COFINS, PIS, CSLL, IR and INSS count as withheld when their amount is above zero: 12.50 gives
  // "1" and 0 gives "0". ISS cannot use this rule, since it may be owed without being withheld, so
  // it has its own flag.
  const auto retido = [](const Field* f) { return Dec(f) > Decimal(); };
  const bool issRetido = Flag(m.ServicoIssRetido);
  Json impostos = Json::array();
  impostos.push_back(Imposto("COFINS", retido(m.ServicoValorCofins), m.ServicoAliqCofins, Ponto(m.ServicoValorCofins)));
  impostos.push_back(Imposto("PIS", retido(m.ServicoValorPis), m.ServicoAliqPis, Ponto(m.ServicoValorPis)));
  impostos.push_back(Imposto("CSLL", retido(m.ServicoValorCsll), m.ServicoAliqCsll, Ponto(m.ServicoValorCsll)));
  impostos.push_back(Imposto("IR", retido(m.ServicoValorIr), m.ServicoAliqIr, Ponto(m.ServicoValorIr)));
  impostos.push_back(Imposto("INSS", retido(m.ServicoValorInss), m.ServicoAliqInss, Ponto(m.ServicoValorInss)));
  // The flag also picks the amount: with it set and 50.00 in `ServicoValorIssRetido`, that 50.00
  // is sent and `ServicoValorIss` is ignored.
  impostos.push_back(
      Imposto("ISS", issRetido, m.ServicoAliquota, Ponto(issRetido ? m.ServicoValorIssRetido : m.ServicoValorIss)));
  j.SetSubjson("nfs_impostos", impostos);
  return j.GetJsonStr();
}

// A sending run goes through synchronisation, the search for an earlier save, the document and
// Emitir, in that order, since each step uses what the one before produced.
TnGeradorLoteResponse TnGeradorLoteVHSys::Exec(const TnGeradorLoteRequest& req) {
  // Each RPS answers with its own messages only.
  TnGeradorLoteResponse resp;
  if (!RpsAceito(req, resp)) return resp;
  const TnMapperRps& m = *req.MapperRps;
  const auto gravar = [&](const QString& documento) { GravarJsonEnviado(req, documento, resp); };
  resp.ExtensaoArquivo = QStringLiteral("txt");
  // A generate-only run writes the note as it would go and reaches no service.
  if (req.SomenteGeracao) {
    // The empty token is what keeps MontarJsonNota from asking the gateway for the city.
    resp.LoteGerado = MontarJsonNota(req, {});
    gravar(resp.LoteGerado);
    return resp;
  }
  Passo(req.Progresso);
  if (!SincronizarUmaVez(req.CodigoEscrit, FSincronizou, FRespSinc)) {
    resp.AddErro(QStringLiteral("Erro: ") + FRespSinc.Erro);
    return resp;
  }
  Passo(req.Progresso);
  req.CdsRps->first();
  const auto anterior =
      RpsNoGateway(req.CodigoEscrit, int(Inteiro(m.IdentificacaoRpsNumero)), Texto(m.IdentificacaoRpsSerie));
  // No earlier row gives 0, and so does an empty or non-numeric id, because toLongLong returns 0
  // on failure. Emitir then creates the note instead of updating it.
  const qint64 idNota = anterior ? anterior->Id.toLongLong() : 0;
  const QString documento = MontarJsonNota(req, FRespSinc.Token);
  // Written before the sending, so the document is on record even when the gateway refuses it.
  gravar(documento);
  Passo(req.Progresso);
  const TnEmissaoResponse r = Emitir(req, documento, FRespSinc.Token, FRespSinc.ConsumerId, idNota);
  if (r.Sucesso) {
    Passo(req.Progresso);
    // Set only once the note is issued; a note saved but refused at issue returns the error
    // instead.
    resp.LoteGerado = documento;
  } else {
    resp.AddErro(r.Erro);
  }
  return resp;
}

namespace {
const auto gerador = RegistrarObjeto<FabricaGeradorLote, TnGeradorLoteVHSys>("TnGeradorLoteVHSys");
}  // namespace

}  // namespace zuli::nfse::vhsys
