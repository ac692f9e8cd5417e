#include "ZuliGatewayProvedor.h"

#include <platform/db.h>
#include <platform/files.h>
#include <platform/nfse.h>

using namespace platform;

namespace zuli::nfse::gateway {

QString Texto(const Field* f) { return f && !f->isNull() ? f->asString() : QString(); }
qint64 Inteiro(const Field* f) { return f && !f->isNull() ? f->asInteger() : 0; }
Decimal Dec(const Field* f) { return f && !f->isNull() ? f->asDecimal() : Decimal(); }
bool Flag(const Field* f) { return f && !f->isNull() && f->asBoolean(); }

std::optional<QString> ValidarRps(const TnGeradorLoteRequest& req) {
  const TnMapperRps& m = *req.MapperRps;
  const QString cliente = Texto(m.TomadorRazaoSocial);
  const QString sufixo =
      QStringLiteral(" Por favor acesse o Módulo Hiro, no menu Cadastros/Empresa e informe esses dados.");
  if (Texto(m.TomadorContatoDDD).trimmed().isEmpty() || Texto(m.TomadorContatoTelefone).trimmed().isEmpty())
    return QStringLiteral("DDD e Telefone do cliente %1 são obrigatórios.").arg(cliente) + sufixo;
  if (Texto(m.TomadorEnderecoCodigoMunicipio).trimmed().isEmpty())
    return QStringLiteral("É obrigatório informar o município do cliente %1.").arg(cliente) + sufixo;
  const qint64 lote = Inteiro(m.NumeroLote);
  const QVariant maior =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("LOTERPSAPITERCEIROS"), QStringLiteral("MAX(NUMEROLOTERPS)"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {req.CodigoEscrit});
  if (lote <= (maior.isNull() ? 0 : maior.toLongLong()))
    return QStringLiteral("O LoteRps: %1 já foi utilizado. Por favor tente com um numeração superior a essa.")
        .arg(Texto(m.NumeroLote));
  const QVariant email = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("ESCRITORIO E JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = "
                     "E.CODIGOESTAB"),
      QStringLiteral("ES.EMAIL"), QStringLiteral("E.CODIGOESCRIT = ?"), {req.CodigoEscrit});
  if (email.toString().trimmed().isEmpty())
    return QStringLiteral("É obrigatório informar o e-mail da empresa %1.").arg(req.CodigoEscrit) + sufixo;
  return std::nullopt;
}

bool RpsAceito(const TnGeradorLoteRequest& req, TnGeradorLoteResponse& resp) {
  req.CdsRps->first();
  const auto erro = ValidarRps(req);
  if (erro) resp.AddErro(*erro);
  return !erro;
}

void GravarJsonEnviado(const TnGeradorLoteRequest& req, const QString& documento, TnGeradorLoteResponse& resp) {
  if (req.PathArquivo.isEmpty()) return;
  const TnMapperRps& m = *req.MapperRps;
  const QString arquivo = req.PathArquivo + QStringLiteral("JsonEnvido_Lote_%1_rps_%2_serie_%3.json")
                                                .arg(Texto(m.NumeroLote), Texto(m.IdentificacaoRpsNumero),
                                                     Texto(m.IdentificacaoRpsSerie).trimmed());
  Nutilarquivo::SalvarArquivoComoUTF8(documento, arquivo);
  resp.Arquivos << arquivo;
}

TCfgNfse CfgDoEscritorio(int codigoEscrit) {
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(codigoEscrit);
  if (!cfg)
    throw Error(QStringLiteral("O escritório %1 não tem configuração de NFS-e: informe-a em Cadastros \\ NFSe \\ "
                               "Configuração de Sistema NFSe.")
                    .arg(codigoEscrit));
  return *cfg;
}

std::optional<TnRpsGateway> RpsNoGateway(int codigoEscrit, int numeroNS, const QString& serieNS) {
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("SELECT NUMEROLOTERPS, ID, IDTOTAL, IDNOTATERCEIROS FROM LOTERPSAPITERCEIROS"
                     " WHERE CODIGOESCRIT = ? AND NUMERONS = ? AND SERIENS = ? ORDER BY NUMEROLOTERPS DESC"),
      {codigoEscrit, numeroNS, serieNS.trimmed()});
  if (!linha) return std::nullopt;
  const QVariantList& v = *linha;
  return TnRpsGateway{v[0].toLongLong(), v[1].isNull() ? QString() : v[1].toString(),
                      v[2].isNull() ? QString() : v[2].toString(), v[3].toString().trimmed()};
}

QString SemIdentificacao(const QString& gateway, int numeroNS, const QString& serieNS) {
  return QStringLiteral(
             "O RPS %1 série %2 não tem identificação no serviço %3: ele não foi enviado por este sistema. "
             "Nada foi enviado.")
      .arg(numeroNS)
      .arg(serieNS.trimmed(), gateway);
}

}  // namespace zuli::nfse::gateway
